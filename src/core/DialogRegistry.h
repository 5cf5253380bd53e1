#pragma once
// The property-dialog registry. Model code that needs the user to edit values
// (a figure's position, a font, a colour, a fill, ...) fills a request record
// and asks the registry; ravelin_ui registers the real dialogs, tests and
// ravelin-batch register scripted answers. The model never includes a
// widget.
//
// A dialog is registered for its request record type: a function that edits
// the record in place and returns true when the user confirmed. Asking for a
// record type nobody registered answers "cancelled", so a headless caller
// never blocks.
#include <any>
#include <functional>
#include <typeindex>
#include <unordered_map>

class DialogRegistry {
public:
    template <class Data> using Handler = std::function<bool(Data &)>;

    // Registers (or replaces) the dialog for Data; an empty handler removes it.
    template <class Data> static void Register(Handler<Data> handler)
    {
        if (handler)
            Map()[std::type_index(typeid(Data))] = std::move(handler);
        else
            Map().erase(std::type_index(typeid(Data)));
    }

    template <class Data> static void Unregister() { Map().erase(std::type_index(typeid(Data))); }

    template <class Data> static bool IsRegistered()
    {
        return Map().count(std::type_index(typeid(Data))) != 0;
    }

    // The registered handler, or an empty one.
    template <class Data> static Handler<Data> Get()
    {
        const auto it = Map().find(std::type_index(typeid(Data)));
        if (it == Map().end())
            return {};
        return std::any_cast<Handler<Data>>(it->second);
    }

    // Runs the dialog for data; false (cancelled) when none is registered.
    template <class Data> static bool Run(Data &data)
    {
        // A copy, so a dialog that registers another one meanwhile cannot
        // pull the function out from under its own call.
        const Handler<Data> handler = Get<Data>();
        return handler ? handler(data) : false;
    }

private:
    static std::unordered_map<std::type_index, std::any> &Map();
};

// Registers a handler for its lifetime and puts the previous one back
// afterwards: for tests that answer a dialog from a script.
template <class Data> class TScopedDialog {
public:
    explicit TScopedDialog(DialogRegistry::Handler<Data> handler) : m_previous(DialogRegistry::Get<Data>())
    {
        DialogRegistry::Register<Data>(std::move(handler));
    }
    ~TScopedDialog() { DialogRegistry::Register<Data>(std::move(m_previous)); }
    TScopedDialog(const TScopedDialog &) = delete;
    TScopedDialog &operator=(const TScopedDialog &) = delete;

private:
    DialogRegistry::Handler<Data> m_previous;
};
