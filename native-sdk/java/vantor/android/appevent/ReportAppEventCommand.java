package vantor.android.appevent;

import java.util.LinkedHashMap;
import java.util.Map;

/** The command that reports one app event. */
public final class ReportAppEventCommand {
    private final String eventName;
    private final Map<String, String> parameters = new LinkedHashMap<>();
    private int callbackId;
    private String callbackContextJson;

    public ReportAppEventCommand(String eventName) {
        this.eventName = eventName;
    }

    public String getEventName() { return eventName; }
    public synchronized void addParameter(String name, String value) { parameters.put(name, value); }
    public synchronized void setParameters(Map<String, String> p) {
        parameters.clear();
        parameters.putAll(p);
    }
    public synchronized Map<String, String> getParameters() { return new LinkedHashMap<>(parameters); }
    public synchronized int getCallbackId() { return callbackId; }
    public synchronized void setCallbackId(int id) { callbackId = id; }
    public synchronized String getCallbackContextJson() { return callbackContextJson; }
    public synchronized void setCallbackContextJson(String json) { callbackContextJson = json; }

    @Override
    public String toString() {
        return "ReportAppEventCommand{" + eventName + "}";
    }
}
