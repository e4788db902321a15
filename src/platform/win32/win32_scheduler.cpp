#include "platform/win32/win32_scheduler.h"

#include <cstdio>
#include <cwchar>
#include <optional>

#include "platform/win32/sched_com.h"
#include "platform/win32/wide.h"

namespace corvane::platform::win32 {
namespace {

SchedulerStatus Result(HRESULT hr) {
  return SchedulerStatus{static_cast<uint32_t>(hr)};
}

HRESULT AllowNotImplemented(HRESULT hr) {
  return hr == E_NOTIMPL ? S_OK : hr;
}

// Boundaries are local times without a zone: "2024-03-15T09:30:00".
std::wstring BoundaryText(const DateTime& t) {
  wchar_t buf[32];
  std::swprintf(buf, 32, L"%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  return buf;
}

// Reads the date and time of a boundary; a fraction or zone after it is ignored.
std::optional<DateTime> ParseBoundary(const std::wstring& text) {
  DateTime t;
  if (std::swscanf(text.c_str(), L"%4d-%2d-%2dT%2d:%2d:%2d", &t.year, &t.month, &t.day, &t.hour,
                   &t.minute, &t.second) != 6 ||
      !t.IsValid()) {
    return std::nullopt;
  }
  return t;
}

#define RETURN_IF_FAILED(expr)           \
  do {                                   \
    const HRESULT hr_ = (expr);          \
    if (FAILED(hr_)) return Result(hr_); \
  } while (0)

SchedulerStatus ReadTrigger(ITrigger* trigger, JobTrigger& out) {
  TASK_TRIGGER_TYPE2 type = TASK_TRIGGER_EVENT;
  RETURN_IF_FAILED(trigger->get_Type(&type));
  Bstr start, end;
  trigger->get_StartBoundary(start.put());
  trigger->get_EndBoundary(end.put());
  if (auto t = ParseBoundary(start.str())) out.begin = *t;
  if (auto t = ParseBoundary(end.str())) {
    out.has_end = true;
    out.end = *t;
  }
  switch (type) {
    case TASK_TRIGGER_TIME:
      out.kind = TriggerKind::Once;
      break;
    case TASK_TRIGGER_DAILY: {
      out.kind = TriggerKind::Daily;
      ComPtr<IDailyTrigger> daily;
      short days = 0;
      if (SUCCEEDED(QueryAs(trigger, __uuidof(IDailyTrigger), daily)) &&
          SUCCEEDED(daily->get_DaysInterval(&days))) {
        out.days_interval = days;
      }
      break;
    }
    case TASK_TRIGGER_WEEKLY: {
      out.kind = TriggerKind::Weekly;
      ComPtr<WeeklyTrigger> weekly;
      short days = 0, weeks = 0;
      if (SUCCEEDED(QueryAs(trigger, kIidWeeklyTrigger, weekly))) {
        if (SUCCEEDED(weekly->get_DaysOfWeek(&days)))
          out.days_of_week = static_cast<uint16_t>(days);
        if (SUCCEEDED(weekly->get_WeeksInterval(&weeks))) out.weeks_interval = weeks;
      }
      break;
    }
    case TASK_TRIGGER_MONTHLY: {
      out.kind = TriggerKind::MonthlyDate;
      ComPtr<MonthlyTrigger> monthly;
      LONG days = 0;
      short months = 0;
      if (SUCCEEDED(QueryAs(trigger, kIidMonthlyTrigger, monthly))) {
        if (SUCCEEDED(monthly->get_DaysOfMonth(&days))) {
          out.days_of_month = static_cast<uint32_t>(days);
        }
        if (SUCCEEDED(monthly->get_MonthsOfYear(&months))) {
          out.months = static_cast<uint16_t>(months);
        }
      }
      break;
    }
    default:
      out.kind = TriggerKind::Other;
      break;
  }
  return SchedulerStatus::Ok();
}

SchedulerStatus WriteTrigger(ITriggerCollection* triggers, const JobTrigger& t) {
  ComPtr<ITrigger> trigger;
  switch (t.kind) {
    case TriggerKind::Once:
      RETURN_IF_FAILED(triggers->Create(TASK_TRIGGER_TIME, trigger.put()));
      break;
    case TriggerKind::Daily: {
      RETURN_IF_FAILED(triggers->Create(TASK_TRIGGER_DAILY, trigger.put()));
      ComPtr<IDailyTrigger> daily;
      RETURN_IF_FAILED(trigger.As(__uuidof(IDailyTrigger), daily));
      RETURN_IF_FAILED(daily->put_DaysInterval(static_cast<short>(t.days_interval)));
      break;
    }
    case TriggerKind::Weekly: {
      RETURN_IF_FAILED(triggers->Create(TASK_TRIGGER_WEEKLY, trigger.put()));
      ComPtr<WeeklyTrigger> weekly;
      RETURN_IF_FAILED(trigger.As(kIidWeeklyTrigger, weekly));
      RETURN_IF_FAILED(weekly->put_DaysOfWeek(static_cast<short>(t.days_of_week)));
      RETURN_IF_FAILED(weekly->put_WeeksInterval(static_cast<short>(t.weeks_interval)));
      break;
    }
    case TriggerKind::MonthlyDate: {
      RETURN_IF_FAILED(triggers->Create(TASK_TRIGGER_MONTHLY, trigger.put()));
      ComPtr<MonthlyTrigger> monthly;
      RETURN_IF_FAILED(trigger.As(kIidMonthlyTrigger, monthly));
      RETURN_IF_FAILED(monthly->put_DaysOfMonth(static_cast<LONG>(t.days_of_month)));
      RETURN_IF_FAILED(monthly->put_MonthsOfYear(static_cast<short>(t.months)));
      break;
    }
    case TriggerKind::Other:
      return Result(E_INVALIDARG);
  }
  RETURN_IF_FAILED(trigger->put_StartBoundary(Bstr(BoundaryText(t.begin)).get()));
  if (t.has_end) RETURN_IF_FAILED(trigger->put_EndBoundary(Bstr(BoundaryText(t.end)).get()));
  return SchedulerStatus::Ok();
}

// The first program-starting action of a definition.
void ReadExecAction(ITaskDefinition* definition, ScheduledJob& job) {
  ComPtr<IActionCollection> actions;
  LONG count = 0;
  if (FAILED(definition->get_Actions(actions.put())) || FAILED(actions->get_Count(&count))) return;
  for (LONG i = 1; i <= count; ++i) {  // the collection counts from 1
    ComPtr<IAction> action;
    TASK_ACTION_TYPE type = TASK_ACTION_COM_HANDLER;
    if (FAILED(actions->get_Item(i, action.put())) || FAILED(action->get_Type(&type)) ||
        type != TASK_ACTION_EXEC) {
      continue;
    }
    ComPtr<IExecAction> exec;
    if (FAILED(action.As(__uuidof(IExecAction), exec))) continue;
    Bstr path, arguments, folder;
    exec->get_Path(path.put());
    exec->get_Arguments(arguments.put());
    exec->get_WorkingDirectory(folder.put());
    job.application = FromWide(path.str());
    job.parameters = FromWide(arguments.str());
    job.working_directory = FromWide(folder.str());
    return;
  }
}

}  // namespace

struct Win32Scheduler::State {
  std::optional<ComApartment> apartment;
  ComPtr<ITaskService> service;
  ComPtr<ITaskFolder> root;
};

Win32Scheduler::Win32Scheduler() : state_(std::make_unique<State>()) {}

Win32Scheduler::~Win32Scheduler() {
  // Release the objects before leaving the apartment.
  state_->root.reset();
  state_->service.reset();
}

SchedulerStatus Win32Scheduler::Connect() {
  if (state_->root) return SchedulerStatus::Ok();
  if (!state_->apartment) state_->apartment.emplace();
  RETURN_IF_FAILED(state_->apartment->result());
  ComPtr<ITaskService> service;
  RETURN_IF_FAILED(CoCreateInstance(__uuidof(TaskScheduler), nullptr, CLSCTX_INPROC_SERVER,
                                    __uuidof(ITaskService),
                                    reinterpret_cast<void**>(service.put())));
  Variant none;
  RETURN_IF_FAILED(service->Connect(none.get(), none.get(), none.get(), none.get()));
  ComPtr<ITaskFolder> root;
  RETURN_IF_FAILED(service->GetFolder(Bstr(L"\\").get(), root.put()));
  state_->service = std::move(service);
  state_->root = std::move(root);
  return SchedulerStatus::Ok();
}

SchedulerStatus Win32Scheduler::ListJobNames(std::vector<std::string>& names) {
  names.clear();
  if (!state_->root) return SchedulerStatus::Error(kHrNotConnected);
  ComPtr<IRegisteredTaskCollection> tasks;
  RETURN_IF_FAILED(state_->root->GetTasks(TASK_ENUM_HIDDEN, tasks.put()));
  LONG count = 0;
  RETURN_IF_FAILED(tasks->get_Count(&count));
  for (LONG i = 1; i <= count; ++i) {
    ComPtr<IRegisteredTask> task;
    Bstr name;
    RETURN_IF_FAILED(tasks->get_Item(Variant(i).get(), task.put()));
    RETURN_IF_FAILED(task->get_Name(name.put()));
    names.push_back(FromWide(name.str()));
  }
  return SchedulerStatus::Ok();
}

SchedulerStatus Win32Scheduler::ReadJob(std::string_view name, ScheduledJob& job) {
  if (!state_->root) return SchedulerStatus::Error(kHrNotConnected);
  ComPtr<IRegisteredTask> task;
  RETURN_IF_FAILED(state_->root->GetTask(Bstr(ToWide(name)).get(), task.put()));
  ComPtr<ITaskDefinition> definition;
  RETURN_IF_FAILED(task->get_Definition(definition.put()));

  job = ScheduledJob{};
  Bstr task_name;
  job.name =
      SUCCEEDED(task->get_Name(task_name.put())) ? FromWide(task_name.str()) : std::string(name);
  ReadExecAction(definition.get(), job);

  ComPtr<IRegistrationInfo> info;
  if (SUCCEEDED(definition->get_RegistrationInfo(info.put()))) {
    Bstr description;
    if (SUCCEEDED(info->get_Description(description.put()))) {
      job.comment = FromWide(description.str());
    }
  }
  ComPtr<IPrincipal> principal;
  if (SUCCEEDED(definition->get_Principal(principal.put()))) {
    Bstr user;
    TASK_LOGON_TYPE logon = TASK_LOGON_NONE;
    if (SUCCEEDED(principal->get_UserId(user.put()))) job.account = FromWide(user.str());
    if (SUCCEEDED(principal->get_LogonType(&logon))) {
      job.run_only_if_logged_on = logon == TASK_LOGON_INTERACTIVE_TOKEN;
    }
  }
  ComPtr<ITriggerCollection> triggers;
  LONG count = 0;
  if (SUCCEEDED(definition->get_Triggers(triggers.put())) &&
      SUCCEEDED(triggers->get_Count(&count))) {
    for (LONG i = 1; i <= count; ++i) {
      ComPtr<ITrigger> trigger;
      JobTrigger t;
      if (FAILED(triggers->get_Item(i, trigger.put())) || !ReadTrigger(trigger.get(), t)) continue;
      job.triggers.push_back(t);
    }
  }
  return SchedulerStatus::Ok();
}

SchedulerStatus Win32Scheduler::CreateJob(const ScheduledJob& job) {
  if (!state_->root) return SchedulerStatus::Error(kHrNotConnected);
  ComPtr<ITaskDefinition> definition;
  RETURN_IF_FAILED(state_->service->NewTask(0, definition.put()));

  ComPtr<IRegistrationInfo> info;
  RETURN_IF_FAILED(definition->get_RegistrationInfo(info.put()));
  RETURN_IF_FAILED(info->put_Description(Bstr(ToWide(job.comment)).get()));
  if (!job.account.empty()) RETURN_IF_FAILED(info->put_Author(Bstr(ToWide(job.account)).get()));

  // Runs as the given user, only while that user is logged on. The
  // registration below passes user and logon type again, so a scheduler that
  // does not implement the principal's setters (Wine) still gets them.
  const TASK_LOGON_TYPE logon =
      job.run_only_if_logged_on ? TASK_LOGON_INTERACTIVE_TOKEN : TASK_LOGON_S4U;
  ComPtr<IPrincipal> principal;
  RETURN_IF_FAILED(definition->get_Principal(principal.put()));
  RETURN_IF_FAILED(AllowNotImplemented(principal->put_LogonType(logon)));
  if (!job.account.empty()) {
    RETURN_IF_FAILED(AllowNotImplemented(principal->put_UserId(Bstr(ToWide(job.account)).get())));
  }

  // No battery conditions: the job runs whenever its trigger fires.
  ComPtr<ITaskSettings> settings;
  RETURN_IF_FAILED(definition->get_Settings(settings.put()));
  RETURN_IF_FAILED(settings->put_DisallowStartIfOnBatteries(VARIANT_FALSE));
  RETURN_IF_FAILED(settings->put_StopIfGoingOnBatteries(VARIANT_FALSE));

  ComPtr<ITriggerCollection> triggers;
  RETURN_IF_FAILED(definition->get_Triggers(triggers.put()));
  for (const JobTrigger& t : job.triggers) {
    if (SchedulerStatus s = WriteTrigger(triggers.get(), t); !s) return s;
  }

  ComPtr<IActionCollection> actions;
  ComPtr<IAction> action;
  ComPtr<IExecAction> exec;
  RETURN_IF_FAILED(definition->get_Actions(actions.put()));
  RETURN_IF_FAILED(actions->Create(TASK_ACTION_EXEC, action.put()));
  RETURN_IF_FAILED(action.As(__uuidof(IExecAction), exec));
  RETURN_IF_FAILED(exec->put_Path(Bstr(ToWide(job.application)).get()));
  RETURN_IF_FAILED(exec->put_Arguments(Bstr(ToWide(job.parameters)).get()));
  RETURN_IF_FAILED(exec->put_WorkingDirectory(Bstr(ToWide(job.working_directory)).get()));

  // TASK_CREATE: an existing job of the same name is never replaced.
  ComPtr<IRegisteredTask> registered;
  Variant user(ToWide(job.account)), none;
  RETURN_IF_FAILED(state_->root->RegisterTaskDefinition(
      Bstr(ToWide(job.name)).get(), definition.get(), TASK_CREATE, user.get(), none.get(), logon,
      none.get(), registered.put()));
  return SchedulerStatus::Ok();
}

SchedulerStatus Win32Scheduler::DeleteJob(std::string_view name) {
  if (!state_->root) return SchedulerStatus::Error(kHrNotConnected);
  RETURN_IF_FAILED(state_->root->DeleteTask(Bstr(ToWide(name)).get(), 0));
  return SchedulerStatus::Ok();
}

}  // namespace corvane::platform::win32
