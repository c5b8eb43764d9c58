#include "runtime/module_player.h"

#include <dlfcn.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <libopenmpt/libopenmpt.h>
#include <mutex>

namespace rt {
namespace {

// libopenmpt is opened the first time a module is loaded, not with the program: a game
// that finds no sound device never plays one, and then maps neither the library nor what
// it needs. Only its C interface is asked for, by name.
struct Library {
  decltype(&openmpt_module_create_from_memory2) create = nullptr;
  decltype(&openmpt_module_destroy) destroy = nullptr;
  decltype(&openmpt_module_set_repeat_count) set_repeat_count = nullptr;
  decltype(&openmpt_module_set_render_param) set_render_param = nullptr;
  decltype(&openmpt_module_read_interleaved_float_stereo) read_stereo = nullptr;
  decltype(&openmpt_module_get_duration_seconds) duration = nullptr;
  decltype(&openmpt_module_get_position_seconds) position = nullptr;
  decltype(&openmpt_free_string) free_string = nullptr;
  std::string problem;  // why it could not be opened, or empty
};

template <class F>
bool find(void* handle, const char* name, F& out) {
  out = reinterpret_cast<F>(dlsym(handle, name));
  return out != nullptr;
}

const Library& library() {
  static Library lib;
  static std::once_flag opened;
  std::call_once(opened, [] {
    void* handle = dlopen("libopenmpt.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      const char* why = dlerror();
      lib.problem = std::string("libopenmpt: ") + (why ? why : "not found");
      return;
    }
    const bool all = find(handle, "openmpt_module_create_from_memory2", lib.create) &&
                     find(handle, "openmpt_module_destroy", lib.destroy) &&
                     find(handle, "openmpt_module_set_repeat_count", lib.set_repeat_count) &&
                     find(handle, "openmpt_module_set_render_param", lib.set_render_param) &&
                     find(handle, "openmpt_module_read_interleaved_float_stereo", lib.read_stereo) &&
                     find(handle, "openmpt_module_get_duration_seconds", lib.duration) &&
                     find(handle, "openmpt_module_get_position_seconds", lib.position) &&
                     find(handle, "openmpt_free_string", lib.free_string);
    if (!all) {
      lib = Library{};
      lib.problem = "libopenmpt: a function is missing";
    }
  });
  return lib;
}

// The library's chatter stays out of the game's output.
void silent(const char* /*message*/, void* /*user*/) {}

}  // namespace

struct ModulePlayer::Impl {
  openmpt_module* module = nullptr;
  ~Impl() {
    if (module) library().destroy(module);
  }
};

ModulePlayer::ModulePlayer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
ModulePlayer::~ModulePlayer() = default;

std::unique_ptr<ModulePlayer> ModulePlayer::load(const std::vector<std::uint8_t>& bytes, std::string* error,
                                                 bool measure) {
  if (bytes.empty()) {
    if (error) *error = "empty or unreadable";
    return nullptr;
  }
  const Library& lib = library();
  if (!lib.problem.empty()) {
    if (error) *error = lib.problem;
    return nullptr;
  }
  // Measuring the song's length plays it through once in advance: most of the cost of a
  // load, and only tools and tests ask for it.
  const openmpt_module_initial_ctl quick[] = {{"load.skip_subsongs_init", "1"}, {nullptr, nullptr}};
  const openmpt_module_initial_ctl none[] = {{nullptr, nullptr}};
  int code = OPENMPT_ERROR_OK;
  const char* message = nullptr;
  auto impl = std::make_unique<Impl>();
  impl->module = lib.create(bytes.data(), bytes.size(), silent, nullptr, nullptr, nullptr, &code, &message,
                            measure ? none : quick);
  if (!impl->module) {
    if (error) *error = message ? message : "not a module";
    if (message) lib.free_string(message);
    return nullptr;
  }
  if (message) lib.free_string(message);
  lib.set_repeat_count(impl->module, -1);
  lib.set_render_param(impl->module, OPENMPT_MODULE_RENDER_STEREOSEPARATION_PERCENT, 60);
  return std::unique_ptr<ModulePlayer>(new ModulePlayer(std::move(impl)));
}

void ModulePlayer::render(float* interleaved, std::size_t frames) {
  std::size_t done = 0;
  while (done < frames) {
    const std::size_t got = library().read_stereo(impl_->module, kMixRate, frames - done, interleaved + 2 * done);
    if (got == 0) break;
    done += got;
  }
  std::fill(interleaved + 2 * done, interleaved + 2 * frames, 0.0f);
}

double ModulePlayer::duration_seconds() const { return library().duration(impl_->module); }
double ModulePlayer::position_seconds() const { return library().position(impl_->module); }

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
