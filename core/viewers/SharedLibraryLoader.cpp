// core/viewers/SharedLibraryLoader.cpp
// Opening shared libraries and finding their symbols, behind an interface that tests can replace.
#include "core/viewers/SharedLibraryLoader.h"

#include <dlfcn.h>

namespace {

// A thin wrapper puts the C library's dynamic loading behind a replaceable interface, with one
// shared stateless object for all callers. Opening and lookup first discard any pending error, so
// the text read afterwards belongs to the latest of those calls.
class SystemLoader : public SharedLibraryLoader {
public:
    void* Open(const char* path) override
    {
        ::dlerror();
        // A null path is refused here because dlopen would take it as a request for the main
        // program itself.
        return path ? ::dlopen(path, RTLD_LAZY | RTLD_LOCAL) : nullptr;
    }
    void* Symbol(void* handle, const char* name) override
    {
        ::dlerror();
        return handle && name ? ::dlsym(handle, name) : nullptr;
    }
    void Close(void* handle) override
    {
        if (handle)
            ::dlclose(handle);
    }
    std::string LastError() override
    {
        // dlerror clears the error as it returns it, so a failure can be read only once.
        const char* error = ::dlerror();
        return error ? error : "";
    }
};

}  // namespace

SharedLibraryLoader::~SharedLibraryLoader() = default;

SharedLibraryLoader& SharedLibraryLoader::System()
{
    static SystemLoader loader;
    return loader;
}
