package vantor.android.takeover;

public class TakeoverFeatureNotSupportedException extends TakeoverException {
    public TakeoverFeatureNotSupportedException(String message) {
        super(message);
    }
}
