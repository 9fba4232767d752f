/*
 * Turns the command line into one run of the application and the outcome into an exit code: 0
 * after help or version, 2 after a std::exception, otherwise whatever run() returns.
 */
#include "app/Application.hpp"
#include "app/CommandLine.hpp"

#include <exception>
#include <iostream>

#ifndef TW_VERSION
#define TW_VERSION "0.0.0"
#endif

int main(int argc, char** argv) {
    try {
        const tw::CommandLine options =
            tw::CommandLine::parse(std::vector<std::string>(argv + 1, argv + argc));
        // Help wins when both flags are set.
        if (options.help) {
            std::cout << tw::CommandLine::usage();
            return 0;
        }
        if (options.version) {
            std::cout << "tumblewick " << TW_VERSION << "\n";
            return 0;
        }
        // Built inside the try, so exceptions from its constructor are reported too.
        tw::Application app(options);
        return app.run(std::cout);
    } catch (const tw::UsageError& e) {
        std::cerr << "tumblewick: " << e.what() << "\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "tumblewick: error: " << e.what() << "\n";
        return 2;
    }
}
