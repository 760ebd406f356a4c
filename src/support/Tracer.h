#pragma once
// TraceFile: a few lines of diagnostic text collected during a run and written, all at once, to
// a plain-text file when the object is released: in the user's state folder, or beside the
// program in a build tree. Each run replaces the file.

#include <cstdint>
#include <string>
#include <vector>

// The folder of the running program file (/proc/self/exe), with a trailing '/'.
std::string ProgramFolder();

// Whether the program runs from a build tree: a CMakeCache.txt in the folder above its own.
bool InBuildTree(const std::string& programFolder);
// Where the trace file goes: ProgramFolder() in a build tree, else (an installed program, run
// by anyone, root too) FallbackTraceFolder().
std::string TraceFolder();

// $XDG_STATE_HOME/Brindle/ (default ~/.local/state/Brindle/), with a trailing '/'.
std::string FallbackTraceFolder();

class TraceFile {
public:
    // Nothing is written to disk until the object is closed or released; the file goes to
    // `folder` (TraceFolder() unless a test gives its own).
    explicit TraceFile(std::string traceName, std::string folder = TraceFolder());
    // Writes the file unless Close already did; an error is swallowed here (a destructor must
    // not raise), so callers that want to hear of it call Close first.
    ~TraceFile();
    TraceFile(const TraceFile&) = delete;
    TraceFile& operator=(const TraceFile&) = delete;

    // Writes Lines, each ended by CR LF, to the folder's TraceName, replacing any file there.
    // When that file cannot be written (a build tree's folder made read-only), the lines go to
    // FallbackTraceFolder() instead, which is made when missing. Text still pending in Line is not
    // written. Raises "Cannot create file ..." only when neither place can be written. Later calls
    // do nothing.
    void Close();

    // Appends Line to Lines and starts a new, empty Line.
    void NewLine();
    // Adds text and a space to the current line.
    void Write(const std::string& text);
    // Adds the value in decimal and a space to the current line.
    void WriteInt(int64_t value);
    // Adds text to the current line, then starts a new one.
    void WriteLn(const std::string& text);
    // A line of 42 hyphens.
    void WriteSeparator();

    std::string TraceName;
    std::string Line;
    std::vector<std::string> Lines;

private:
    std::string Folder;
    bool Closed = false;
};
