#pragma once
// Help topics: how a topic's page is addressed inside the help "file" (the folder of help
// pages), and where that folder lives.

#include <string>

// The address of a topic: helpFile + "::/html/" + topic + ".htm".
std::string TopicAddress(const std::string& helpFile, const std::string& topic);

// The page file an address names: for helpFile::/html/Open.htm the file helpFile/html/Open.htm;
// for a plain help file (no "::/") its table of contents, helpFile/html/toc.htm.
std::string HelpPageFile(const std::string& address);

// The help file part of an address (everything before "::/"; the whole text when there is none).
std::string HelpFileOf(const std::string& address);

// The data folder name of a program living in programDir: programDir/name (build tree) or
// programDir/../share/brindle/name (installed), whichever exists first. When neither exists the
// build-tree place is returned, and what is looked for there is then not found.
std::string LocateDataFolder(const std::string& programDir, const std::string& name);

// The help folder of a program living in programDir (LocateDataFolder's "help").
std::string LocateHelpFolder(const std::string& programDir);
