#include "screens/loading.h"

#include "kit/ad_request.h"
#include "kit/factory_flow.h"
#include "kit/verbs.h"
#include "shell/game_manager.h"

namespace pw {

void loading::Start() {
  if (SceneObject* left_over = world().objects().Find("cycle")) world().Destroy(*left_over);
  kit::Invoke(*this, "W8", 5.8f);
  kit::RequestStageAd(kit::StageAd::CallHeron);
}

// After a trip home from a stage, that stage again (once); else the first stage of the order.
void loading::W8() {
  GameManager& game = GameManager::Instance(world());
  const std::string stage = std::move(game.home_from);
  game.home_from.clear();
  if (kit::FactoryFlow::Of(world()).IsStage(stage))
    kit::LoadScene(stage);
  else
    kit::LoadNext();
}

}  // namespace pw
