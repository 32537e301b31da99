#include "desktop/runner.h"

int main(int argc, char** argv) { return pw::app::Main(argc, argv); }
