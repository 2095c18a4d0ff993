package vantor.android.takeover;

import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;

import vantor.android.VantorException;

/** One takeover request for one occurrence of an app event. */
public final class TakeoverEvent {
    private String event;
    private Map<String, Object> cargo;
    private boolean first = true;
    private boolean last = true;
    private boolean completed;
    private boolean useRootView;
    private Boolean spinnerEnabled;
    private final List<Object> exceptions = new ArrayList<>();

    public TakeoverEvent(String event, Map<String, Object> cargo) {
        this.event = event;
        this.cargo = new LinkedHashMap<>(cargo);
    }

    public synchronized String getEvent() { return event; }
    public synchronized void setEvent(String e) { event = e; }
    public synchronized Map<String, Object> getCargo() { return cargo == null ? null : new LinkedHashMap<>(cargo); }
    public synchronized void setCargo(Map<String, Object> c) { cargo = c; }
    public synchronized boolean isFirst() { return first; }
    public synchronized void setFirst(boolean f) { first = f; }
    public synchronized boolean isLast() { return last; }
    public synchronized void setLast(boolean l) { last = l; }
    public synchronized boolean isCompleted() { return completed; }
    public synchronized void setCompleted(boolean c) { completed = c; }
    public synchronized void useRootViewOrActivity() { useRootView = true; }
    public synchronized boolean isUsingRootView() { return useRootView; }
    public synchronized void showSpinner(boolean enabled) { spinnerEnabled = enabled; }
    public synchronized boolean getSpinnerEnabled() { return spinnerEnabled != null && spinnerEnabled; }
    /** Exceptions: raised here, or made from the text of a managed one (which crosses as its text). */
    public synchronized List<Object> getExceptions() { return new ArrayList<>(exceptions); }
    public synchronized void addException(Object e) { exceptions.add(asNative(e)); }
    public synchronized void setExceptions(List<Object> list) {
        exceptions.clear();
        for (Object e : list) exceptions.add(asNative(e));
    }

    private static Object asNative(Object e) {
        return e instanceof Throwable || e == null ? e : new VantorException(String.valueOf(e));
    }

    @Override
    public synchronized String toString() {
        return "TakeoverEvent{" + event + "}";
    }
}
