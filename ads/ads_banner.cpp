// Banners: FB first, then AdMob, then the Zelvo network, with three flags the Zelvo routine
// reads so that it never covers another network's banner.
#include "ads/admob_event.h"
#include "ads/ads_manager.h"
#include "ads/fb_release.h"

namespace sky {

// The running poll, kept in its routine's frame: it ends when the routine ends or its host
// stops it, whichever comes first.
struct AdsManager::ZelvoPoll {
  Ref<AdsManager> manager;
  const DelayedRoutine::promise_type* routine = nullptr;
  ZelvoPoll(Ref<AdsManager> m, const DelayedRoutine::promise_type* r)
      : manager(std::move(m)), routine(r) {}
  ZelvoPoll(const ZelvoPoll&) = delete;
  ZelvoPoll& operator=(const ZelvoPoll&) = delete;
  ~ZelvoPoll() {
    AdsManager* m = manager.get();
    if (m != nullptr && m->zelvoPoll_ == this) m->zelvoPoll_ = nullptr;
  }
  // A stopped routine waits for the scheduler to drop it; it no longer polls.
  bool running() const {
    return routine != nullptr && routine->owner != nullptr &&
           routine->owner->generation == routine->generation;
  }
};

namespace {
// co_await ThisRoutine{}: the running routine's own state, without suspending.
struct ThisRoutine {
  const DelayedRoutine::promise_type* promise = nullptr;
  bool await_ready() const noexcept { return false; }
  bool await_suspend(DelayedRoutine::Handle h) noexcept {
    promise = &h.promise();
    return false;
  }
  const DelayedRoutine::promise_type* await_resume() const noexcept { return promise; }
};
}  // namespace

DelayedRoutine AdsManager::zelvoBannerWhenReady(Ref<AdsManager> self) {
  if (!self || !self->Enable_ZelvoAdNetwork) {
    co_await nextFrame();
    co_return;
  }
  self->debugLog("Show_Zelvo_BannerWhenReady At Adsmanager");
  // Every AdMob banner failure starts this routine; one poller is enough.
  if (self->zelvoPoll_ != nullptr && self->zelvoPoll_->running()) co_return;
  ZelvoPoll poll(self, co_await ThisRoutine{});
  self->zelvoPoll_ = &poll;
  const std::string placement = self->Zelvo_Android_Banner_PlacementId;
  while (!zelvo::ZelvoAds::isReady(placement)) {
    co_await wait(0.5f);
    if (!self) co_return;  // the manager is gone (engine shut down)
  }
  zelvo::Banner::setPosition(self->zelvo_BannerPosition);
  if (!self->bannersHidden_ && !self->AdmobBannerLoaded && !self->ZelvoBannerLoaded &&
      !self->FaceBookBannerLoaded) {
    zelvo::Banner::show(placement);
  }
}

namespace {
DelayedRoutine destroyAllAds(Ref<AdsManager> self) {
  co_await wait(0.15f);
  AdsManager* m = self.get();
  if (m == nullptr) co_return;
  if (auto view = AdsManager::admob_BannerView) {
    m->debugLog("destroy admob banner");
    view->hide();
    view->destroy();
    AdsManager::admob_BannerView.reset();  // a destroyed view is never used again
  }
  if (auto inter = AdsManager::admob_Interstitial) {
    m->debugLog("destroy admob interstitial");
    inter->destroy();
    AdsManager::admob_Interstitial.reset();
  }
  if (auto fb = AdsManager::adView_FBbanner) {
    m->debugLog("destroy FB Banner");
    AdsManager::adView_FBbanner.reset();
    fbrelease::release(m->game(), fb);
  }
  if (zelvo::Banner::isLoaded()) {
    zelvo::Banner::hide(true);
  }
}
}  // namespace

void AdsManager::ShowBanner(float delay) { startRoutine(showBannerAfter(delay)); }

// Hosted by the manager itself, so it ends with the manager.
DelayedRoutine AdsManager::showBannerAfter(float delay) {
  co_await wait(delay);
  debugLog("ShowBanner At Adsmanager");
  bannersHidden_ = false;
  if (EnableFaceBook_Banner) {
    Show_Banner_FB(true);
  } else if (EnableAdmob_Banner) {
    ShowAdmob_Banner();
  } else if (EnableZelvo_Banner) {
    Show_ZelvoBanner(true);
  }
}

// Uses the same order as showBannerAfter but loads instead of showing. For AdMob this is the step
// that creates the view, which ShowAdmob_Banner later only makes visible.
void AdsManager::InitializeBanner() {
  debugLog("InitializeBanner At Adsmanager");
  if (EnableFaceBook_Banner) {
    LoadBanner_FB();
  } else if (EnableAdmob_Banner) {
    RequestBanner_Admob();
  } else if (EnableZelvo_Banner) {
    startRoutine(Show_Zelvo_BannerWhenReady());
  }
}

void AdsManager::HideBanner() {
  debugLog("HideBanner At Adsmanager");
  bannersHidden_ = true;
  HideAdmob_Banner();
  Show_Banner_FB(false);
  Show_ZelvoBanner(false);
  ZelvoBannerLoaded = false;
  FaceBookBannerLoaded = false;
  AdmobBannerLoaded = false;
}

void AdsManager::LoadBanner_FB() {
  if (auto old = adView_FBbanner) {
    adView_FBbanner.reset();
    fbrelease::release(game(), old);
  }
  if (!Enable_FaceBookAdNetwork) return;
  debugLog("Loading Banner At Adsmanager");
  auto view = fban::AdView::create(FB_Banner_AndroidID, fban::AdSize::bannerHeight50());
  adView_FBbanner = view;
  view->registerAdForCallbacks(object());
  const void* id = view.get();
  std::weak_ptr<fban::AdView> weak = view;
  view->AdViewDidLoad = fbCallback(id, [weak](AdsManager& m) {
    m.debugLog("Banner loaded.");
    m.FaceBookBannerLoaded = true;
    if (m.bannersHidden_) return;  // loaded after a HideBanner: kept off screen
    if (auto v = weak.lock()) v->show(m.FB_BannerAdViewPosition);
  });
  view->AdViewDidFailWithError = fbErrorCallback(id, [weak](AdsManager& m, const std::string& e) {
    m.debugLog("Banner failed to load with error: " + e);
    m.FaceBookBannerLoaded = false;
    // The failed view leaves the field and is released once this callback is over.
    if (auto failed = weak.lock()) {
      if (adView_FBbanner == failed) adView_FBbanner.reset();
      fbrelease::release(m.game(), failed);
    }
    if (m.EnableAdmob_Banner) {
      m.RequestBanner_Admob();
    } else if (m.EnableZelvo_Banner) {
      m.startRoutine(m.Show_Zelvo_BannerWhenReady());
    }
  });
  view->AdViewWillLogImpression =
      fbCallback(id, [](AdsManager& m) { m.debugLog("Banner logged impression."); });
  view->AdViewDidClick = fbCallback(id, [](AdsManager& m) { m.debugLog("Banner clicked."); });
  view->loadAd();
}

void AdsManager::Show_Banner_FB(bool isShow) {
  if (!Enable_FaceBookAdNetwork) return;
  debugLog("Loading Banner At Adsmanager");
  if (isShow) {
    LoadBanner_FB();
  } else if (auto view = adView_FBbanner) {
    adView_FBbanner.reset();
    fbrelease::release(game(), view);
  }
}

void AdsManager::RequestBanner_Admob() {
  if (!Enable_AdmobAdNetwork) return;
  debugLog("RequestBanner Admob At Adsmanager");
  const std::string unit = TestAdsEnable ? kAdmobTestBanner : AdmobBanner_Android_Id;
  if (admob_BannerView) admob_BannerView->destroy();
  admob_BannerView =
      admob::BannerView::create(unit, admob::AdSize::smartBanner(), Admob_BannerPosition);
  const admob::AdRequest request = admobRequest();
  if (AdmobEvent* ev = AdmobEvent::instance.get()) ev->RegisterAdmobBannerEvent();
  admob_BannerView->loadAd(request);
  // A view shows itself once loaded unless hidden; after a HideBanner it waits for a show.
  if (bannersHidden_) {
    admob_BannerView->hide();
  } else {
    admob_BannerView->show();
  }
}

// Does not request a view: until RequestBanner_Admob has made one, nothing happens.
void AdsManager::ShowAdmob_Banner() {
  if (!Enable_AdmobAdNetwork) return;
  debugLog("ShowAdmob_Banner At Adsmanager");
  if (admob_BannerView) admob_BannerView->show();
}

void AdsManager::HideAdmob_Banner() {
  if (!Enable_AdmobAdNetwork) return;
  debugLog("HideAdmob_Banner At Adsmanager");
  if (admob_BannerView) admob_BannerView->hide();
}

void AdsManager::Show_ZelvoBanner(bool isShow) {
  if (!Enable_ZelvoAdNetwork) return;
  debugLog("Show_ZelvoBanner At Adsmanager");
  const bool loaded = zelvo::Banner::isLoaded();
  if (isShow) {
    if (loaded) {
      zelvo::Banner::show();
    } else {
      // Nothing is loaded yet, so the routine waits for the placement and then shows the banner
      // itself.
      startRoutine(Show_Zelvo_BannerWhenReady());
    }
  } else if (loaded) {
    zelvo::Banner::hide(false);
  }
}

DelayedRoutine AdsManager::Show_Zelvo_BannerWhenReady() {
  return zelvoBannerWhenReady(refTo(this));
}

DelayedRoutine AdsManager::DestroyAllAds() { return destroyAllAds(refTo(this)); }

}  // namespace sky
