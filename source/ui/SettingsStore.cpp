#include "ui/SettingsStore.h"

#include "common/BoundedXml.h"

#include <mutex>

namespace vastrel::ui
{
namespace
{
constexpr const char* fileTag = "PROPERTIES";
constexpr const char* valueTag = "VALUE";
constexpr const char* nameAttribute = "name";
constexpr const char* valueAttribute = "val";

// Keys are case-sensitive in every set of values the store keeps.
juce::StringPairArray emptyValues()
{
    return juce::StringPairArray(false);
}

bool holdsKey(const juce::StringPairArray& values, const juce::String& key)
{
    return values.getAllKeys().contains(key, false);
}

// The lock is named after the file, so that stores on different files never wait for each other.
juce::String lockNameFor(const juce::File& file)
{
    return "Vastrel.settings." + juce::String::toHexString(file.getFullPathName().hashCode64());
}
} // namespace

juce::File productDataFolder()
{
    const auto base = juce::File::getSpecialLocation(juce::File::userApplicationDataDirectory);
    return base == juce::File() ? juce::File() : base.getChildFile("Vastrel");
}

juce::File settingsFile()
{
    const auto folder = productDataFolder();
    return folder == juce::File() ? juce::File() : folder.getChildFile("Vastrel.settings");
}

juce::File themesFolder()
{
    const auto folder = productDataFolder();
    return folder == juce::File() ? juce::File() : folder.getChildFile("Themes");
}

juce::File userPresetFolder()
{
    const auto folder = productDataFolder();
    return folder == juce::File() ? juce::File() : folder.getChildFile("User");
}

SettingsStore::SettingsStore(const juce::File& fileToUse)
    : juce::PropertySet(false), file(fileToUse), processLock(lockNameFor(fileToUse)), lastSynced(false)
{
    const bool locked = processLock.enter(lockTimeoutMs);
    auto content = readFile();
    if (locked)
        processLock.exit();

    readAtOpen = content.readable;
    lastSynced = content.values;

    const juce::ScopedLock sl(getLock());
    getAllProperties() = content.values;
}

SettingsStore::~SettingsStore()
{
    stopTimer();
    saveIfNeeded();
}

namespace
{
struct ProcessStore
{
    std::mutex mutex;
    std::weak_ptr<SettingsStore> store;
};

ProcessStore& processStore()
{
    static ProcessStore shared;
    return shared;
}
} // namespace

SettingsStore::Ptr SettingsStore::acquire()
{
    auto& shared = processStore();
    const std::lock_guard<std::mutex> guard(shared.mutex);
    if (auto store = shared.store.lock())
        return store;

    auto store = std::make_shared<SettingsStore>(settingsFile());
    shared.store = store;
    return store;
}

SettingsStore::Ptr SettingsStore::current()
{
    auto& shared = processStore();
    const std::lock_guard<std::mutex> guard(shared.mutex);
    return shared.store.lock();
}

juce::File SettingsStore::backupFileFor(juce::Time when) const
{
    const auto stem = file.getFileName() + "." + when.formatted("%Y-%m-%d_%H%M%S");
    auto copy = file.getSiblingFile(stem + ".bak");
    for (int number = 2; copy.exists(); ++number)
        copy = file.getSiblingFile(stem + "-" + juce::String(number) + ".bak");
    return copy;
}

bool SettingsStore::needsToBeSaved() const
{
    const juce::ScopedLock sl(getLock());
    return needsWriting;
}

bool SettingsStore::saveIfNeeded()
{
    return ! needsToBeSaved() || save();
}

bool SettingsStore::save()
{
    stopTimer();

    if (file == juce::File())
        return false;

    // Without the lock (another process holding it far too long) the save still goes ahead: the
    // merge below keeps the other process's keys unless it writes in the same instant.
    const bool locked = processLock.enter(lockTimeoutMs);

    auto onDisk = readFile();
    bool written = false;
    juce::StringPairArray merged = emptyValues();

    if (onDisk.readable || keepUnreadableFile())
    {
        merged = mergeInto(onDisk.values);
        written = writeFile(merged);
    }

    if (locked)
        processLock.exit();

    if (! written)
        return false;

    const juce::ScopedLock sl(getLock());
    getAllProperties() = merged;
    lastSynced = merged;
    needsWriting = false;
    return true;
}

void SettingsStore::propertyChanged()
{
    needsWriting = true;
    startTimer(autoSaveDelayMs);
}

void SettingsStore::timerCallback()
{
    stopTimer();
    saveIfNeeded();
}

SettingsStore::DiskContent SettingsStore::readFile() const
{
    DiskContent content;

    if (! file.existsAsFile() || file.getSize() == 0)
        return content;

    const auto xml = parseBoundedXmlFile(file, {maxFileBytes, maxXmlDepth});
    if (xml == nullptr || ! xml->hasTagName(fileTag))
    {
        content.readable = false;
        return content;
    }

    // The same reading as juce::PropertiesFile, so that files written by either read alike.
    for (auto* element : xml->getChildWithTagNameIterator(valueTag))
    {
        const auto name = element->getStringAttribute(nameAttribute);
        if (name.isEmpty())
            continue;

        if (auto* child = element->getFirstChildElement())
            content.values.set(name, child->toString(juce::XmlElement::TextFormat().singleLine().withoutHeader()));
        else
            content.values.set(name, element->getStringAttribute(valueAttribute));
    }

    return content;
}

bool SettingsStore::writeFile(const juce::StringPairArray& values) const
{
    if (! file.getParentDirectory().createDirectory())
        return false;

    juce::XmlElement doc(fileTag);
    const auto& keys = values.getAllKeys();
    const auto& texts = values.getAllValues();

    for (int i = 0; i < keys.size(); ++i)
    {
        auto* element = doc.createNewChildElement(valueTag);
        element->setAttribute(nameAttribute, keys[i]);

        // A value that is XML (the standalone's audio setup) is stored as an element, as JUCE does.
        if (auto child = parseBoundedXml(texts[i], {maxFileBytes, maxXmlDepth}))
            element->addChildElement(child.release());
        else
            element->setAttribute(valueAttribute, texts[i]);
    }

    // writeTo goes through a temporary file beside the target: a reader never sees half a file.
    return doc.writeTo(file, {});
}

bool SettingsStore::keepUnreadableFile()
{
    const auto copy = backupFileFor(juce::Time::getCurrentTime());
    if (! file.copyFileTo(copy))
        return false;

    keptCopy = copy;
    return true;
}

juce::StringPairArray SettingsStore::mergeInto(juce::StringPairArray onDisk)
{
    const juce::ScopedLock sl(getLock());
    const auto& current = getAllProperties();

    // Keys set here since the last load or save replace the file's; every other key of the file,
    // possibly written by another process meanwhile, stays as the file has it.
    for (int i = 0; i < current.size(); ++i)
    {
        const auto& key = current.getAllKeys()[i];
        const auto& value = current.getAllValues()[i];
        if (! holdsKey(lastSynced, key) || lastSynced[key] != value)
            onDisk.set(key, value);
    }

    for (const auto& key : lastSynced.getAllKeys())
        if (! holdsKey(current, key))
            onDisk.remove(juce::StringRef(key));

    return onDisk;
}
} // namespace vastrel::ui
