/*
 * Requests one placement at start; if no ad manager exists yet, nothing retries it.
 */
#include "ads/removecalling.h"

#include "ads/ad_calls.h"

namespace pw {

void removecalling::Start() {
  if (AdCalls* ads = AdCalls::instance(world())) ads->Heron_Tern();
}

}  // namespace pw
