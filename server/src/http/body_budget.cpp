#include "http/body_budget.hpp"

#include <vector>

namespace morvantile::http {

void BodyBudget::reserve(std::size_t size, std::function<void()> proceed) {
  {
    std::lock_guard lock(mutex_);
    if (!waiting_.empty() || !fits(size)) {
      waiting_.push_back({size, std::move(proceed)});
      return;
    }
    reserved_ += size;
  }
  proceed();
}

void BodyBudget::release(std::size_t size) {
  std::vector<std::function<void()>> ready;
  {
    std::lock_guard lock(mutex_);
    reserved_ -= size;
    while (!waiting_.empty() && fits(waiting_.front().size)) {
      reserved_ += waiting_.front().size;
      ready.push_back(std::move(waiting_.front().proceed));
      waiting_.pop_front();
    }
  }
  for (auto& proceed : ready) proceed();
}

std::size_t BodyBudget::reserved() const {
  std::lock_guard lock(mutex_);
  return reserved_;
}

}  // namespace morvantile::http
