#include "rovanta/main.hpp"

int main(int argc, char** argv) { return rovanta::main(argc, argv); }
