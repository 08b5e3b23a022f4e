#pragma once

#include <QString>

#include <functional>

// The folders the program looks in for its files.
struct ProgramFolders {
    QString program;   // the folder that holds the executable
    QString installed; // the installed shared files: share/ruvo-manager beside bin/
    QString user;      // the user's own configuration folder for the program

    // The folders of the running program; the user's folder is "Ruvo Manager" in the
    // platform's configuration folder ($XDG_CONFIG_HOME, ~/.config on Linux).
    static ProgramFolders running();
};

// The folder of the shipped files (the settings file as shipped, media/, the manual): the
// program's folder when they lie beside the program (a build folder, a copied folder), else the
// installed folder.
QString shippedFilesFolder(const ProgramFolders& folders);
QString shippedFilesFolder();

// The settings file the program uses, and how it came to be that one. In order:
//  1. the file given with --settings;
//  2. "Ruvo Manager.ini" beside the program, when it can be written;
//  3. the user's own copy, once made;
//  4. else the user's own copy, made now from the file beside the program (read-only there) or
//     from the installed one;
//  5. with no settings file anywhere, the path beside the program, as if it were there.
struct SettingsLocation {
    enum class Kind {
        Given,         // --settings FILE
        BesideProgram, // beside the program, and it can be written
        UserCopyMade,  // the user's own copy, made now from templatePath
        UserCopy,      // the user's own copy, made at an earlier start
        TemplateOnly,  // the user's copy could not be made (error): templatePath, read only
        NotFound,      // no settings file beside the program nor in the installed folder
    };
    Kind kind = Kind::NotFound;
    QString path;
    QString templatePath; // the file a user's copy is (or would have been) made from
    QString userPath;     // where the user's copy is or would be
    QString error;        // why the user's copy could not be made, or where nothing was found

    // The line the console shows about the file it uses; empty for the one beside the program.
    QString notice() const;
};

// Whether the program can replace the file: a write replaces it through a temporary file in the
// same folder, so both the file and its folder must allow writing.
bool canReplaceFile(const QString& path);

// Finds the settings file (given: the --settings value, empty when not given) and makes the
// user's copy when it is needed. canWrite tells whether a file can be replaced.
SettingsLocation
locateSettings(const QString& given, const ProgramFolders& folders,
               const std::function<bool(const QString&)>& canWrite = canReplaceFile);
