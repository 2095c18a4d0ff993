package vantor.android.appevent;

import java.util.LinkedHashMap;
import java.util.Map;

import vantor.android.InvalidArgumentException;
import vantor.android.Command;
import vantor.android.service.Services;

/** The command that reports one app event. */
public final class ReportAppEventCommand extends Command<ReportAppEventCommand> {
    private final String eventName;
    private final Map<String, String> parameters = new LinkedHashMap<>();

    public ReportAppEventCommand(String eventName) {
        this.eventName = eventName == null ? "" : eventName;
    }

    public String getEventName() { return eventName; }

    public synchronized ReportAppEventCommand addParameter(String name, String value) {
        parameters.put(name, value);
        return this;
    }

    public synchronized ReportAppEventCommand setParameters(Map<String, String> p) {
        parameters.clear();
        parameters.putAll(p);
        return this;
    }

    public synchronized Map<String, String> getParameters() { return new LinkedHashMap<>(parameters); }

    @Override
    public void validate() {
        if (eventName.isEmpty()) throw new InvalidArgumentException("the event name is empty");
    }

    @Override
    public void execute() { Services.execute(this); }

    @Override
    public String toString() { return "ReportAppEventCommand{" + eventName + "}"; }
}
