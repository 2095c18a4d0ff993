package vantor.android.takeover;

/** A loaded takeover waiting for the application's decision. */
public final class TakeoverResponse {
    public static final int INIT = 0, SHOW = 1, WAITING = 2, IGNORE = 3, CANCELLED = 4;

    private int state = INIT;
    private boolean showBuiltInView;
    private boolean dismissed;

    public synchronized int getTakeoverState() { return state; }
    public synchronized void setTakeoverState(int s) {
        if (s < INIT || s > CANCELLED) throw new IllegalArgumentException("no takeover state " + s);
        state = s;
    }
    public synchronized void showBuiltInView() {
        showBuiltInView = true;
        state = SHOW;
    }
    public synchronized boolean isShowBuiltInView() { return showBuiltInView; }
    public synchronized void dismiss() {
        dismissed = true;
        state = CANCELLED;
    }
    public synchronized boolean isDismissed() { return dismissed; }

    @Override
    public synchronized String toString() {
        return "TakeoverResponse{state=" + state + "}";
    }
}
