#pragma once

#include "model/batch_object.h"

#include <QObject>

#include <optional>
#include <vector>

namespace tovicut {

/// The container and preset that new jobs start with.
struct NewJobDefaults {
    QString CurrentEncodeContainer = "MP4";
    QString CurrentEncodePreset = "H264 Main Profile [.mp4]";
    QString CurrentEncodePresetName = "H264 Main Profile [.mp4]";
    PresetLoadMethod CurrentEncodeLoadMethod = PresetLoadMethod::BuiltIn;

    bool operator==(const NewJobDefaults&) const = default;
};

/// The list of jobs, with the selected one and what new ones inherit.
///
/// A job is plain data. Whoever changes one says so through `announceSettings` or `announceState`.
class Batch : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    [[nodiscard]] const std::vector<JobPtr>& BatchList() const { return m_jobs; }
    [[nodiscard]] int size() const { return static_cast<int>(m_jobs.size()); }
    [[nodiscard]] bool isEmpty() const { return m_jobs.empty(); }
    /// Null for a row that does not exist.
    [[nodiscard]] JobPtr jobAt(int row) const;
    /// -1 for a job that is not in the list.
    [[nodiscard]] int rowOf(const JobPtr& job) const;

    [[nodiscard]] bool IsAnyBatchItemConverting() const;
    [[nodiscard]] bool IsAnyBatchItemQueued() const;

    void add(const JobPtr& job);
    /// Refuses a converting job. The selection passes to the job that takes a selected one's place.
    bool remove(JobPtr job);
    /// Refuses while any job converts.
    bool removeAll();
    /// Moves a job so that it ends in `row`. Refuses while any job converts.
    bool move(const JobPtr& job, int row);

    /// The job whose settings are shown and edited; null for none.
    [[nodiscard]] JobPtr selectedJob() const { return m_selected.lock(); }
    [[nodiscard]] int SelectedJobIndex() const { return rowOf(selectedJob()); }
    void select(const JobPtr& job);

    /// Remembers the job, not its settings: a paste takes them as they are by then.
    void copySettingsFrom(const JobPtr& job) { m_copied = job; }
    [[nodiscard]] bool canPasteSettings() const;
    void pasteSettingsOnto(const JobPtr& job);

    /// Keeps the selected job's settings for new jobs. With no selection the earlier template stays.
    void SaveSettingsTemplate();
    void ApplySettingsTemplate(JobSettings& job) const;
    [[nodiscard]] const std::optional<JobSettings>& settingsTemplate() const { return m_settingsTemplate; }

    [[nodiscard]] NewJobDefaults& defaults() { return m_defaults; }
    [[nodiscard]] const NewJobDefaults& defaults() const { return m_defaults; }

    void announceSettings(const JobPtr& job) { emit jobSettingsChanged(job); }
    void announceState(const JobPtr& job) { emit jobStateChanged(job); }

signals:
    void jobAboutToBeAdded(int row);
    void jobAdded(const tovicut::JobPtr& job);
    void jobAboutToBeRemoved(int row);
    void jobRemoved(const tovicut::JobPtr& job);
    void jobAboutToBeMoved(int from, int to);
    void jobMoved();

    void selectionChanged(const tovicut::JobPtr& job);
    /// Something in the job's `JobSettings` has changed.
    void jobSettingsChanged(const tovicut::JobPtr& job);
    /// The job's status, progress or output has changed.
    void jobStateChanged(const tovicut::JobPtr& job);

private:
    std::vector<JobPtr> m_jobs;
    WeakJobPtr m_selected;
    WeakJobPtr m_copied;
    std::optional<JobSettings> m_settingsTemplate;
    NewJobDefaults m_defaults;
};

} // namespace tovicut
