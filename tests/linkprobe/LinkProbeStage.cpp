// A stage that registers itself and that no code refers to: linked as the game library is, it
// must still be found by number.
#include "play/StageLayer.h"
#include "play/StageRegistry.h"

namespace {

class LinkProbeStage : public StageLayer {
  public:
    static StageLayer* create() { return eng::makeAutoreleased<LinkProbeStage>(); }
};

const jiffy::StageRegistrar registrar(99, &LinkProbeStage::create);

}  // namespace
