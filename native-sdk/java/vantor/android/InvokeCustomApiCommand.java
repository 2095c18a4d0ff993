package vantor.android;

import java.util.LinkedHashMap;
import java.util.Map;

import vantor.android.service.Services;

/** One call of a custom server API. */
public final class InvokeCustomApiCommand extends Command<InvokeCustomApiCommand> {
    private final String apiMethod;
    private final Map<String, Object> apiParams;

    public InvokeCustomApiCommand(String apiMethod, Map<String, Object> apiParams) {
        this.apiMethod = apiMethod;
        this.apiParams = apiParams == null ? new LinkedHashMap<>() : new LinkedHashMap<>(apiParams);
    }

    public String getApiMethod() { return apiMethod; }
    public Map<String, Object> getApiParams() { return new LinkedHashMap<>(apiParams); }

    @Override
    public void validate() {
        if (apiMethod == null || apiMethod.isEmpty()) throw new InvalidArgumentException("the API method is empty");
    }

    @Override
    public void execute() { Services.execute(this); }

    @Override
    public String toString() { return "InvokeCustomApiCommand{" + apiMethod + "}"; }
}
