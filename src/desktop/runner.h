#pragma once
namespace pw::app {
int Main(int argc, char** argv);
}
