#pragma once
// The one store interface, with two engines: SQLite (`sqlite:PATH`, the
// embedded default) and PostgreSQL (`postgresql://...`, a connection pool).
//
//   store.transaction([&](Tx& tx) { tx.exec("UPDATE ...", {{"id", id}}); });
//   auto name = store.read([&](Tx& tx) { return tx.query_one(...)->text("name"); });
//
// A transaction commits when the function returns and rolls back when it
// throws. On a serialization failure the whole function runs again (a few
// times), so it must not have effects outside the transaction.
#include "store/migration.hpp"
#include "store/tx.hpp"

#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace morvantile::store {

class Store {
 public:
  virtual ~Store() = default;
  virtual Engine engine() const = 0;

  // Opens `sqlite:PATH` or `postgresql://...`; `pool_size` connections at most.
  // Throws StoreError (kind unavailable) when the database cannot be opened.
  static std::unique_ptr<Store> open(const std::string& url, int pool_size = 8);

  // Applies every migration not yet recorded; safe when several servers start
  // at once on one PostgreSQL database.
  virtual void migrate(const std::vector<Migration>& migrations) = 0;

  template <class F>
  auto transaction(F&& f) { return run<F>(std::forward<F>(f), Mode::write); }
  // A transaction that only reads (SQLite lets readers run side by side).
  template <class F>
  auto read(F&& f) { return run<F>(std::forward<F>(f), Mode::read); }

 protected:
  enum class Mode { read, write };
  virtual void run_transaction(const std::function<void(Tx&)>& body, Mode mode) = 0;

 private:
  template <class F>
  auto run(F&& f, Mode mode) {
    using Result = std::invoke_result_t<F&, Tx&>;
    if constexpr (std::is_void_v<Result>) {
      run_transaction([&](Tx& tx) { f(tx); }, mode);
    } else {
      std::optional<Result> result;
      run_transaction([&](Tx& tx) { result.emplace(f(tx)); }, mode);
      return std::move(*result);
    }
  }
};

}  // namespace morvantile::store
