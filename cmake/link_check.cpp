// The one source of each folder's link check (src/CMakeLists.txt): the check library takes the
// whole of the folder's own library and may leave nothing unresolved.
