package vantor.android.takeover;

public class TakeoverWebviewException extends TakeoverException {
    public TakeoverWebviewException(String message) {
        super(message);
    }
}
