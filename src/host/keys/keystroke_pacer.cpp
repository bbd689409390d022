/*
 * Drains the waiting keystrokes in order, by turn or all at once.
 */
#include "host/keys/keystroke_pacer.h"

namespace tarv::host::keys {

// Call only with a keystroke waiting and due: the first pop is unchecked.
void KeystrokePacer::deliverDue() {
  do {
    deliver(waiting_.pop());
  } while (!waiting_.empty() && mayDeliverNext());
}

void KeystrokePacer::deliverAll() {
  while (!waiting_.empty()) deliver(waiting_.pop());
}

void KeystrokePacer::setPaced(bool paced) {
  paced_ = paced;
  if (!paced_) deliverAll();
}

}  // namespace tarv::host::keys
