#pragma once

#include <QByteArray>

#include <optional>
#include <utility>
#include <vector>

// Environment variables a test sets, put back as they were when it ends.
class EnvironmentOverrides
{
public:
    EnvironmentOverrides() = default;
    EnvironmentOverrides(const EnvironmentOverrides &) = delete;
    EnvironmentOverrides &operator=(const EnvironmentOverrides &) = delete;
    ~EnvironmentOverrides() { restore(); }

    void set(const char *name, const QByteArray &value)
    {
        m_saved.emplace_back(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
        qputenv(name, value);
    }

    void restore()
    {
        // Last set first, so a variable set twice gets its first value back.
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->second)
                qputenv(it->first, *it->second);
            else
                qunsetenv(it->first);
        }
        m_saved.clear();
    }

private:
    std::vector<std::pair<const char *, std::optional<QByteArray>>> m_saved;
};
