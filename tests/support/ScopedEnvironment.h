// Environment variables changed for a scope.
#ifndef TARN_TESTS_SUPPORT_SCOPED_ENVIRONMENT_H
#define TARN_TESTS_SUPPORT_SCOPED_ENVIRONMENT_H

#include <cstdlib>
#include <string>

// Sets an environment variable; null removes it.
inline void setEnvironment(const char* name, const char* value)
{
#ifdef _WIN32
    _putenv_s(name, value ? value : "");
#else
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
#endif
}

// Sets an environment variable (null removes it) for a scope and restores it afterwards.
class ScopedEnvironment
{
public:
    ScopedEnvironment(const char* name, const char* value) : Name(name)
    {
        const char* previous = std::getenv(name);
        HadValue = previous != nullptr;
        if (previous)
            Previous = previous;
        setEnvironment(name, value);
    }
    ScopedEnvironment(const char* name, const std::string& value) : ScopedEnvironment(name, value.c_str()) {}
    ~ScopedEnvironment() { setEnvironment(Name.c_str(), HadValue ? Previous.c_str() : nullptr); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

    // The variable that names the temporary folder.
    static const char* temporaryFolderVariable()
    {
#ifdef _WIN32
        return "TMP";
#else
        return "TMPDIR";
#endif
    }

private:
    std::string Name;
    std::string Previous;
    bool HadValue = false;
};

#endif // TARN_TESTS_SUPPORT_SCOPED_ENVIRONMENT_H
