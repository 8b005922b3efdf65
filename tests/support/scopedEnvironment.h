// An environment variable set for an object's life; its earlier value, or its absence,
// comes back afterwards.
#ifndef TARN_TESTS_SUPPORT_SCOPED_ENVIRONMENT_H
#define TARN_TESTS_SUPPORT_SCOPED_ENVIRONMENT_H

#include <cstdlib>
#include <string>

class ScopedEnvironment
{
public:
    ScopedEnvironment(const char* name, const std::string& value) : Name(name)
    {
        const char* previous = std::getenv(name);
        HadPrevious = previous != nullptr;
        Previous = previous ? previous : "";
        set(value.c_str());
    }

    ~ScopedEnvironment()
    {
        if (HadPrevious)
            set(Previous.c_str());
        else
            unset();
    }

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
    void set(const char* value)
    {
#ifdef _WIN32
        _putenv_s(Name.c_str(), value);
#else
        setenv(Name.c_str(), value, 1);
#endif
    }

    void unset()
    {
#ifdef _WIN32
        _putenv_s(Name.c_str(), "");
#else
        unsetenv(Name.c_str());
#endif
    }

    std::string Name;
    std::string Previous;
    bool HadPrevious;
};

#endif // TARN_TESTS_SUPPORT_SCOPED_ENVIRONMENT_H
