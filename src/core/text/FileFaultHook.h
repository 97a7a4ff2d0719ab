// A test hook on the system calls that replace a file (WriteFileAtomically):
// the fault tests make one of them fail, in turn, to prove that a failing
// write leaves the old file whole and no temporary file behind. No hook is
// set in the programs; then each call costs one test of an empty function.
#pragma once

#include <functional>
#include <string>

namespace hl {

// The steps of replacing a file, in their order: create the temporary file,
// write it (one step per write call), flush it to the disk, close it, rename
// it over the old one, flush the directory to the disk.
enum class FileCall { Open, Write, Flush, Close, Rename, FlushDirectory };

// Called before each step with the path of the temporary file: 0 lets the
// step run; an errno value makes the step fail with that error instead (the
// step is not made). An empty function removes the hook.
using FileFaultHook = std::function<int(FileCall call, const std::string& tempPath)>;
void SetFileFaultHook(FileFaultHook hook);

} // namespace hl
