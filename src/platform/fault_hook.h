// A seam for tests of failing file systems: when a hook is set, every file operation of the
// platform layer asks it first and fails as if the system had refused when it answers true.
// No hook is set outside tests.
#pragma once

#include <QString>
#include <functional>

namespace album {

// BatchedRead: a batch of reads handed to the system at once (the pages compared on a rerun),
// which then counts as failed after it ran.
enum class FileOp { Create, Write, Rename, Move, Delete, CreateFolder, BatchedRead };

using FaultHook = std::function<bool(FileOp, const QString& path)>;

void setFaultHook(FaultHook hook);
// True when the hook makes this operation fail.
bool faultInjected(FileOp op, const QString& path);

}  // namespace album
