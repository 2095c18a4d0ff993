package vantor.android.takeover;

public class TakeoverWebviewUnknownMethodException extends TakeoverWebviewException {
    public TakeoverWebviewUnknownMethodException(String message) {
        super(message);
    }
}
