package vantor.android.takeover;

public class TakeoverConfigException extends TakeoverException {
    public TakeoverConfigException(String message) {
        super(message);
    }
}
