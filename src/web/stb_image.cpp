// The PNG reader's code, compiled into the page (the desktop links Debian's libstb instead).
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>
