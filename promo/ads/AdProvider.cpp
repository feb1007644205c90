#include "promo/ads/AdProvider.h"

namespace promo {

const char* AdFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Banner: return "banner";
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded video";
    case AdFormat::Native: return "native ad";
  }
  return "ad";
}

namespace {
template <class F, class... A>
void Call(const std::shared_ptr<Ad>& self, const F& f, A&&... args) {
  if (self && !self->IsDestroyed() && f) {
    F copy = f;  // the owner may replace the listener while it reacts
    copy(std::forward<A>(args)...);
  }
}
// A shared_ptr to `ad` when something owns it, otherwise none (a stack object
// in a test cannot be kept alive and needs no keeping).
std::shared_ptr<Ad> Keep(Ad* ad) {
  std::shared_ptr<Ad> self = ad->weak_from_this().lock();
  if (self) return self;
  return std::shared_ptr<Ad>(std::shared_ptr<Ad>{}, ad);
}
}  // namespace

void Ad::RaiseLoaded() { Call(Keep(this), Listener.onLoaded); }
void Ad::RaiseFailedToLoad(const std::string& message) { Call(Keep(this), Listener.onFailedToLoad, message); }
void Ad::RaiseOpened() { Call(Keep(this), Listener.onOpened); }
void Ad::RaiseClosed() { Call(Keep(this), Listener.onClosed); }
void Ad::RaiseFailedToShow(const std::string& message) { Call(Keep(this), Listener.onFailedToShow, message); }
void Ad::RaiseEarnedReward() { Call(Keep(this), Listener.onEarnedReward); }
void Ad::RaiseCustomEvent(const std::string& action, const std::map<std::string, std::string>& params) {
  Call(Keep(this), Listener.onCustomEvent, action, params);
}

}  // namespace promo
