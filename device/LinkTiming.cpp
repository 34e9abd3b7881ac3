/*
 * One shared set of link timings, made on first use, that tests may change.
 */
#include "LinkTiming.h"

TLinkTiming& LinkTiming() {
  static TLinkTiming timing;
  return timing;
}
