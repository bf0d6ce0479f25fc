#pragma once
// The program's private folder: under the user's data folder
// (~/.local/share/kelbo/temporar), only the user may enter it (mode 0700).
// Each run keeps a folder of its own there, locked while it lives; data
// nobody else may read is made there (a file before it is renamed into a
// shared folder, an uncompressed dump), and the file writer records there
// the temporary files it has to make elsewhere. A run that ends without
// cleaning up (killed, crashed) leaves its folder behind: the next start
// removes it, with the files it recorded. A run that ends normally removes
// its own.
#include <QString>

// This run's private folder (no "/" at the end), made at the first call,
// which also removes what earlier runs left. Empty when the user's data
// folder cannot hold it; callers then work without it.
QString FolderPrivat();

// Removes the folders of runs that are no longer alive, and what their
// records name; the folders of live runs (another window of the program,
// another workstation sharing the home folder) are left alone. Called at
// start.
void CurataFolderPrivat();

// Ten random letters and digits, for the name of a file no other run makes.
QString NumeAleator();

// Where the runs' folders live; tests point it elsewhere (an empty text
// brings the default back). This run's folder is made again there.
void SetBazaFolderPrivat(const QString& baza);
QString BazaFolderPrivat();
