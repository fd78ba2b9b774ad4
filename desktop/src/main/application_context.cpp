#include "main/application_context.h"

#include <pthread.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>

#include "product_configuration.h"

extern "C" const unsigned char morvantile_asset_table_begin[];
extern "C" const unsigned char morvantile_asset_table_end[];

namespace morvantile {

namespace {

std::span<const std::uint8_t> embedded_table() {
#ifdef MORVANTILE_AUTOMATION
  // Test build only: start from a table file, to exercise damaged tables.
  if (const char* path = std::getenv("MORVANTILE_TEST_ASSET_TABLE")) {
    static std::string replacement;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(std::string("cannot read ") + path);
    replacement.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return {reinterpret_cast<const std::uint8_t*>(replacement.data()), replacement.size()};
  }
#endif
  return {morvantile_asset_table_begin, static_cast<std::size_t>(morvantile_asset_table_end - morvantile_asset_table_begin)};
}

struct Job {
  std::string_view web_origin;
  std::optional<ApplicationContext> context;
  std::string error;
};

void* build(void* data) {
  auto& job = *static_cast<Job*>(data);
  try {
    job.context = ApplicationContext{
        framework::AssetTable::parse(embedded_table()),
        framework::PolicySources{job.web_origin, config::storage_host_pattern},
    };
  } catch (const std::exception& error) {
    job.error = error.what();
  }
  return nullptr;
}

}  // namespace

ApplicationContext build_application_context(std::string_view web_origin) {
  Job job{.web_origin = web_origin};
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, 8 * 1024 * 1024);
  pthread_t thread;
  int failed = pthread_create(&thread, &attributes, build, &job);
  pthread_attr_destroy(&attributes);
  if (failed) throw std::runtime_error(std::string("cannot start the context thread: ") + std::strerror(failed));
  pthread_join(thread, nullptr);
  if (!job.context) throw std::runtime_error(job.error);
  return std::move(*job.context);
}

}  // namespace morvantile
