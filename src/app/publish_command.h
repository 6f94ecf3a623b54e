// The headless form of the publisher: `--publish PROJECT [--to URL] [--identity KEYFILE]
// [--password-stdin] [--dry-run] [--delete] [--originals HOW]`.
#pragma once

struct CommandLine;

// Reads the project file (the current directory is the application folder), takes the password
// from standard input with --password-stdin, else the one kept in the keyring for the
// destination (a login refused without one says so), publishes its
// output folder's album to the destination and prints progress and the report on standard
// error. Returns 0 when everything arrived (or, with --dry-run, could be listed), 1 when a file
// did not arrive or a check stopped the run (each listed with its reason), 2 when the settings
// are unusable: a project file that cannot be read, no destination or one that cannot be
// parsed, no output folder.
int runPublishCommand(const CommandLine& command);
