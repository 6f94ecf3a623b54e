/*
 * Keeps one process-wide hook, empty until set; an empty one lets every operation proceed.
 */
#include "platform/fault_hook.h"

namespace album {

namespace {
FaultHook& hook() {
  static FaultHook h;
  return h;
}
}  // namespace

void setFaultHook(FaultHook h) { hook() = std::move(h); }

bool faultInjected(FileOp op, const QString& path) { return hook() && hook()(op, path); }

}  // namespace album
