/*
 * Parses the command line and either returns its exit code or runs the program with the options.
 */
#include "app/options.h"
#include "app/program.h"

int main(int argc, char** argv) {
    auto parsed = app::ParseOptions(argc, argv);
    if (const int* exitCode = std::get_if<int>(&parsed)) return *exitCode;
    app::Program program(std::move(std::get<app::Options>(parsed)));
    return program.Run();
}
