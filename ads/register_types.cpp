/*
 * Ties each ads component class to a text name in the type registry. A class may be renamed in
 * code, but its string must stay as scene data spells it.
 */
#include "ads/register_types.h"

#include "ads/admob_event.h"
#include "ads/ads_buttoncalling.h"
#include "ads/ads_manager.h"
#include "ads/applovin_custom_events.h"
#include "ads/chartboost_event.h"
#include "ads/zelvo_ads_event_listener.h"
#include "platform/data/type_registry.h"

namespace sky {

void registerAdsTypes(TypeRegistry& registry) {
  registry.add<AdsManager>("AdsManager");
  registry.add<AdmobEvent>("AdmobEvent");
  registry.add<ZelvoAdsEventListener>("ZelvoAdsEventListener");
  registry.add<ApplovinCustomEvents>("ApplovinCustomEvents");
  registry.add<ChartboostEvent>("ChartboostEvent");
  registry.add<AdsButtoncalling>("AdsButtoncalling");
}

}  // namespace sky
