#include "platform/WorkstationFormats.h"

namespace cw {
namespace {
WorkstationFormats& Current() {
  static WorkstationFormats formats;
  return formats;
}
}  // namespace

const WorkstationFormats& CurrentWorkstationFormats() {
  return Current();
}
void SetWorkstationFormats(const WorkstationFormats& formats) {
  Current() = formats;
}

}  // namespace cw
