#include "ads/removecalling.h"

#include "ads/ad_calls.h"

namespace pw {

void removecalling::Start() {
  if (AdCalls::instance) AdCalls::instance->Heron_Tern();
}

}  // namespace pw
