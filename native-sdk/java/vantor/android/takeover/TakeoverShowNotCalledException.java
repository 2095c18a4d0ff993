package vantor.android.takeover;

public class TakeoverShowNotCalledException extends TakeoverException {
    public TakeoverShowNotCalledException(String message) {
        super(message);
    }
}
