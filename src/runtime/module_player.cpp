#include "runtime/module_player.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <libopenmpt/libopenmpt.hpp>
#include <sstream>

namespace rt {

struct ModulePlayer::Impl {
  std::ostringstream log;  // the library's chatter stays out of the game's output
  std::unique_ptr<openmpt::module> module;
};

ModulePlayer::ModulePlayer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
ModulePlayer::~ModulePlayer() = default;

std::unique_ptr<ModulePlayer> ModulePlayer::load(const std::vector<std::uint8_t>& bytes, std::string* error,
                                                 bool measure) {
  if (bytes.empty()) {
    if (error) *error = "empty or unreadable";
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  try {
    // Measuring the song's length plays it through once in advance: most of the cost of a
    // load, and only tools and tests ask for it.
    std::map<std::string, std::string> ctls;
    if (!measure) ctls["load.skip_subsongs_init"] = "1";
    impl->module = std::make_unique<openmpt::module>(bytes, impl->log, ctls);
    impl->module->set_repeat_count(-1);
    impl->module->set_render_param(openmpt::module::RENDER_STEREOSEPARATION_PERCENT, 60);
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return nullptr;
  }
  return std::unique_ptr<ModulePlayer>(new ModulePlayer(std::move(impl)));
}

void ModulePlayer::render(float* interleaved, std::size_t frames) {
  std::size_t done = 0;
  while (done < frames) {
    const std::size_t got =
        impl_->module->read_interleaved_stereo(kMixRate, frames - done, interleaved + 2 * done);
    if (got == 0) break;
    done += got;
  }
  std::fill(interleaved + 2 * done, interleaved + 2 * frames, 0.0f);
}

double ModulePlayer::duration_seconds() const { return impl_->module->get_duration_seconds(); }
double ModulePlayer::position_seconds() const { return impl_->module->get_position_seconds(); }

std::vector<std::uint8_t> read_file_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return {};
  // Sized to the file once, not grown as it is read: the game keeps what it read.
  const std::streamoff size = in.tellg();
  if (size <= 0 || !in.seekg(0)) {
    in.clear();
    in.seekg(0);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), size);
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

}  // namespace rt
