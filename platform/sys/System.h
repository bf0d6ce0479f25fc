#pragma once
// The program's place in the system: its folder, version, host name,
// temporary folder.
#include <QString>

// Folder of the running program, ending with "/". Tests point it elsewhere.
QString ProgramFolder();
void SetProgramFolder(const QString& folder);

// Read-only data that comes with the program: ProgramFolder() + "data/".
QString ProgramDataFolder();

// The program's own version (major, minor).
int ProgramVersionMajor();
int ProgramVersionMinor();

// The workstation's host name.
QString HostName();

// The system's folder for temporary files, ending with "/".
QString TempFolder();
