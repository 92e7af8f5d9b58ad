/*
 * Builds the client's options from the environment and the command line, then gives them to
 * ClientApp, whose run result becomes the exit status. Defaults are put in before parsing, so an
 * argument overrides them. CLI11 writes straight into the options struct, which must therefore
 * live until parsing is done.
 */
#include <cstdlib>
#include <string>

#include <CLI/CLI.hpp>

#include "app/ClientApp.h"
#include "app/ClientOptions.h"
#include "server/core/InstallLayout.h"

namespace {

// A variable that is set but empty counts as unset, so the installed folder is used then.
std::string defaultAssetDir()
{
    const char* fromEnv = std::getenv("KARVOST_ASSETS");
    return fromEnv && *fromEnv ? fromEnv : kvs::InstallLayout::assetDir();
}

}  // namespace

int main(int argc, char** argv)
{
    kvapp::ClientOptions options;
    // Must come before --assets is declared: capture_default_str copies the value of that moment
    // into the help text.
    options.assetDir = defaultAssetDir();

    CLI::App cli{
        "Karvost, the space-strategy game client.\n"
        "With no display (and no --script) it runs a short tour headless and saves screenshots."};
    cli.set_version_flag("--version", "karvost " + kvs::InstallLayout::version());
    // The plain CONFIG argument below writes to the same string, so the two exclude each other and
    // neither can silently replace the other.
    cli.add_option("--config", options.configFile,
                   "Configuration JSON with every address and the universe table (default: config/demo.json "
                   "of the asset folder)")
        ->type_name("FILE");
    // How a desktop launcher hands over a file: karvost --demo [CONFIG].
    cli.add_option("CONFIG", options.configFile, "The same as --config FILE")
        ->type_name("FILE")
        ->excludes(cli.get_option("--config"));
    cli.add_flag("--demo", options.demo,
                 "Run the demo universe in-process and play against it (not when the configuration has addresses "
                 "of its own)");
    cli.add_option("--data-dir", options.dataDir,
                   "Folder for preferences, log, screenshots and the demo database (default: "
                   "$XDG_DATA_HOME/karvost or ~/.local/share/karvost)")
        ->type_name("DIR");
    cli.add_flag("--headless", options.headless, "No window: draw offscreen");
    cli.add_option("--script", options.script, "Run automation commands from FILE, or from standard input with '-'")
        ->type_name("FILE|-");
    cli.add_flag("--tour", options.tour, "Run the built-in tour and save its screenshots");
    cli.add_option("--assets", options.assetDir,
                   "Asset folder (default: KARVOST_ASSETS, else share/karvost/assets beside the program)")
        ->type_name("DIR")
        ->capture_default_str();
    cli.add_option("--language", options.language,
                   "Show the texts in this language for the run (en, bg), whatever the menu chose")
        ->type_name("CODE");
    cli.add_flag("--verbose", options.verbose, "Debug lines in the log");
    // Stands after both declarations because get_option throws for a name it does not know yet.
    cli.get_option("--script")->excludes(cli.get_option("--tour"));
    // Returns from main for --help, --version and bad arguments, before any ClientApp is made.
    CLI11_PARSE(cli, argc, argv);

    kvapp::ClientApp app(options);
    return app.run();
}
