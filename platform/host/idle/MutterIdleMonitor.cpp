// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// GNOME's org.gnome.Mutter.IdleMonitor on the session bus: an idle watch
// (AddIdleWatch), whose WatchFired signal Mutter sends to us alone each time
// the session has been idle for the watch's interval. Mutter holds it back
// while the session inhibits idleness; where org.gnome.SessionManager is
// there, a watch that fires while it says idleness is inhibited is passed
// over as well.

#include "platform/host/idle/IdleSource.h"

#include <dbus/dbus.h>

#include <cstring>

namespace platform::host {
namespace {

constexpr const char* MonitorName = "org.gnome.Mutter.IdleMonitor";
constexpr const char* MonitorPath = "/org/gnome/Mutter/IdleMonitor/Core";
constexpr const char* MonitorInterface = "org.gnome.Mutter.IdleMonitor";
constexpr const char* SessionManagerName = "org.gnome.SessionManager";
// GsmInhibitorFlag's bit for idleness.
constexpr dbus_uint32_t InhibitIdle = 8;
constexpr int CallTimeoutMs = 5000;

// A method call with one argument of D-Bus type `type` at `value`; null
// when there is no memory for it.
DBusMessage* MethodCall(const char* destination, const char* path, const char* interface, const char* method, int type,
                        const void* value)
{
    DBusMessage* call = dbus_message_new_method_call(destination, path, interface, method);
    if (call && !dbus_message_append_args(call, type, value, DBUS_TYPE_INVALID)) {
        dbus_message_unref(call);
        return nullptr;
    }
    return call;
}

// The reply to the call (which it takes), or null with the error's message
// in `why`.
DBusMessage* Call(DBusConnection* bus, DBusMessage* call, std::string& why)
{
    DBusError error;
    dbus_error_init(&error);
    DBusMessage* reply = call ? dbus_connection_send_with_reply_and_block(bus, call, CallTimeoutMs, &error) : nullptr;
    if (call)
        dbus_message_unref(call);
    if (!reply)
        why = dbus_error_is_set(&error) ? error.message : "no memory";
    dbus_error_free(&error);
    return reply;
}

// The unique name of the name's owner; empty when it has none.
std::string NameOwner(DBusConnection* bus, const char* name)
{
    std::string why;
    DBusMessage* reply = Call(
        bus,
        MethodCall(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS, DBUS_INTERFACE_DBUS, "GetNameOwner", DBUS_TYPE_STRING, &name),
        why);
    if (!reply)
        return {};
    const char* owner = nullptr;
    std::string result;
    if (dbus_message_get_args(reply, nullptr, DBUS_TYPE_STRING, &owner, DBUS_TYPE_INVALID) && owner)
        result = owner;
    dbus_message_unref(reply);
    return result;
}

class MutterIdleMonitor final : public IdleSource {
public:
    MutterIdleMonitor(DBusConnection* bus, std::string owner, dbus_uint32_t watch)
        : bus_(bus), owner_(std::move(owner)), watch_(watch)
    {
    }
    ~MutterIdleMonitor() override
    {
        dbus_connection_close(bus_);
        dbus_connection_unref(bus_);
    }

    const char* Name() const override { return MonitorName; }
    std::string Session() const override
    {
        char* id = dbus_bus_get_id(bus_, nullptr);
        const std::string session = std::string("bus-") + (id ? id : "");
        dbus_free(id);
        return session;
    }
    int Fd() const override
    {
        int fd = -1;
        dbus_connection_get_unix_fd(bus_, &fd);
        return fd;
    }
    bool Flush() override
    {
        dbus_connection_flush(bus_);
        return dbus_connection_get_is_connected(bus_);
    }
    IdleChange Take() override
    {
        if (!dbus_connection_read_write(bus_, 0))
            return IdleChange::Lost;
        IdleChange change = IdleChange::None;
        while (DBusMessage* message = dbus_connection_pop_message(bus_)) {
            const IdleChange said = Read(message);
            dbus_message_unref(message);
            if (said == IdleChange::Lost)
                return said;
            if (said != IdleChange::None)
                change = said;
        }
        return change;
    }

private:
    IdleChange Read(DBusMessage* message)
    {
        if (dbus_message_is_signal(message, DBUS_INTERFACE_LOCAL, "Disconnected"))
            return IdleChange::Lost;
        // Anyone on the bus may send us a signal: only the monitor's count.
        const char* sender = dbus_message_get_sender(message);
        if (dbus_message_is_signal(message, DBUS_INTERFACE_DBUS, "NameOwnerChanged") && sender &&
            std::strcmp(sender, DBUS_SERVICE_DBUS) == 0) {
            const char *name = nullptr, *before = nullptr, *after = nullptr;
            if (dbus_message_get_args(message, nullptr, DBUS_TYPE_STRING, &name, DBUS_TYPE_STRING, &before,
                                      DBUS_TYPE_STRING, &after, DBUS_TYPE_INVALID) &&
                std::strcmp(name, MonitorName) == 0 && owner_ != after)
                return IdleChange::Lost; // its watches went with it
            return IdleChange::None;
        }
        if (!dbus_message_is_signal(message, MonitorInterface, "WatchFired") || !sender || owner_ != sender ||
            !dbus_message_has_path(message, MonitorPath))
            return IdleChange::None;
        dbus_uint32_t id = 0;
        if (!dbus_message_get_args(message, nullptr, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID) || id != watch_)
            return IdleChange::None;
        return IdleInhibited() ? IdleChange::None : IdleChange::Idle;
    }

    // Whether the session manager, where there is one, says idleness is
    // inhibited now.
    bool IdleInhibited()
    {
        if (!dbus_bus_name_has_owner(bus_, SessionManagerName, nullptr))
            return false;
        std::string why;
        DBusMessage* reply = Call(bus_,
                                  MethodCall(SessionManagerName, "/org/gnome/SessionManager",
                                             "org.gnome.SessionManager", "IsInhibited", DBUS_TYPE_UINT32, &InhibitIdle),
                                  why);
        if (!reply)
            return false;
        dbus_bool_t inhibited = FALSE;
        dbus_message_get_args(reply, nullptr, DBUS_TYPE_BOOLEAN, &inhibited, DBUS_TYPE_INVALID);
        dbus_message_unref(reply);
        return inhibited;
    }

    DBusConnection* bus_;
    std::string owner_;
    dbus_uint32_t watch_;
};

} // namespace

std::unique_ptr<IdleSource> OpenMutterIdleMonitor(const char* busAddress, std::uint32_t idleMs, std::string& why)
{
    const std::string name = std::string(MonitorName) + " on the session bus";
    DBusError error;
    dbus_error_init(&error);
    DBusConnection* bus = dbus_connection_open_private(busAddress, &error);
    if (bus && !dbus_bus_register(bus, &error)) {
        dbus_connection_close(bus);
        dbus_connection_unref(bus);
        bus = nullptr;
    }
    if (!bus) {
        why = name + ": " + (dbus_error_is_set(&error) ? error.message : "cannot connect");
        dbus_error_free(&error);
        return nullptr;
    }
    dbus_connection_set_exit_on_disconnect(bus, FALSE);
    auto fail = [&](const std::string& reason) {
        why = name + ": " + reason;
        dbus_connection_close(bus);
        dbus_connection_unref(bus);
        return nullptr;
    };
    // The signals first, so that none fired between the call and the match
    // is missed.
    const std::string match = std::string("type='signal',interface='") + MonitorInterface +
                              "',member='WatchFired',path='" + MonitorPath + "'";
    const std::string owners = std::string("type='signal',sender='") + DBUS_SERVICE_DBUS + "',interface='" +
                               DBUS_INTERFACE_DBUS + "',member='NameOwnerChanged',arg0='" + MonitorName + "'";
    dbus_bus_add_match(bus, match.c_str(), &error);
    if (!dbus_error_is_set(&error))
        dbus_bus_add_match(bus, owners.c_str(), &error);
    if (dbus_error_is_set(&error)) {
        const std::string reason = error.message;
        dbus_error_free(&error);
        return fail(reason);
    }
    const std::string owner = NameOwner(bus, MonitorName);
    if (owner.empty())
        return fail("not there");
    const dbus_uint64_t interval = idleMs;
    std::string reason;
    DBusMessage* reply =
        Call(bus, MethodCall(MonitorName, MonitorPath, MonitorInterface, "AddIdleWatch", DBUS_TYPE_UINT64, &interval),
             reason);
    if (!reply)
        return fail("AddIdleWatch: " + reason);
    dbus_uint32_t watch = 0;
    const bool read = dbus_message_get_args(reply, nullptr, DBUS_TYPE_UINT32, &watch, DBUS_TYPE_INVALID);
    dbus_message_unref(reply);
    if (!read)
        return fail("AddIdleWatch gave no watch");
    return std::make_unique<MutterIdleMonitor>(bus, owner, watch);
}

} // namespace platform::host
