#include "ads/AdMobReward.h"

namespace kakera {

const HandlerRegistry& AdMobReward::Handlers() {
  static const HandlerRegistry r;
  return r;
}

}  // namespace kakera
