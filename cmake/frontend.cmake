# The desktop front end: SDL2 window, sound, screenshots, and the art built from SVG.
