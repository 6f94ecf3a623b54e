// How the process keeps large buffers: pictures are decoded on several threads at once within
// one memory budget (tools/decode_budget.h), and a buffer freed by one thread must not stay in
// that thread's heap, where another thread's decode cannot use it and the process's size keeps it.
#pragma once

namespace album {

// Every buffer of a megabyte or more is mapped on its own and given back to the system when
// freed. Called once at the start of a program that decodes pictures.
void returnLargeBuffersWhenFreed();

}  // namespace album
